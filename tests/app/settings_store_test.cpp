/*
 * Checks how window placements and the sector list travel between SettingsStore and
 * cotejotabs.INI, mostly by comparing the whole file text. Placement tests go either way: save()
 * from a FakeWindow and look at the file, or write a file and see what restore() does to the
 * window. The sector list has its own cycle, in which start() loads it and shutdown() writes it
 * and empties it in memory. The tests share the fixture's temporary current directory, because the
 * store's default file name is relative to it.
 */
#include "app/settings_store.h"

#include "test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace cotejo {
namespace {

using test::FakeWindow;

class SettingsStoreTest : public test::InTempDir {
protected:
    // Goes through dir() rather than the current directory, so it reads the same file even after a
    // test has moved elsewhere.
    std::string ini() const { return read_file(dir() / "cotejotabs.INI"); }
};

TEST_F(SettingsStoreTest, DefaultNameIsTheFileInTheCurrentDirectoryOfTheMoment) {
    SettingsStore store;
    EXPECT_EQ(store.file_name(), ".\\cotejotabs.INI");
    store.put("Main", "XPos", "1");
    EXPECT_EQ(ini(), "[Main]\r\nXPos=1\r\n");
    std::filesystem::create_directory("otra");
    std::filesystem::current_path("otra");
    // The same store object now looks in otra, where there is no file yet, so the default comes
    // back instead of the 1 saved a moment ago.
    EXPECT_EQ(store.get("Main", "XPos", "none"), "none");
    store.put("Main", "XPos", "2");
    std::filesystem::current_path(dir());
    EXPECT_EQ(read_file(dir() / "otra" / "cotejotabs.INI"), "[Main]\r\nXPos=2\r\n");
    // Back in the first folder the value is still 1: the 2 went only to otra's file, and nothing
    // read or written there is carried over.
    EXPECT_EQ(store.get("Main", "XPos", "none"), "1");
}

TEST_F(SettingsStoreTest, GetPutRemove) {
    SettingsStore store;
    EXPECT_EQ(store.get("Main", "Width", "def"), "def");
    store.put("Main", "Width", "10");
    // Section and key match without regard to case, so this replaces the 10 instead of adding a
    // second key; one remove() is then enough to bring the default back.
    store.put("main", "WIDTH", "11");
    EXPECT_EQ(store.get("MAIN", "width", "def"), "11");
    store.remove("Main", "Width");
    EXPECT_EQ(store.get("Main", "Width", "def"), "def");
    // Of 1500 characters get() returns the first 1023. The check is on what is read back, not on
    // how much the file holds.
    store.put("Main", "Long", std::string(1500, 'v'));
    EXPECT_EQ(store.get("Main", "Long", ""), std::string(1023, 'v'));
}

TEST_F(SettingsStoreTest, SaveWritesTheKeysInOrder) {
    SettingsStore store;
    FakeWindow window;
    store.save("analizar", window);
    EXPECT_EQ(ini(), "[analizar]\r\nMaximize=No\r\nMinimize=No\r\nXPos=30\r\nYPos=40\r\n"
                     "Width=320\r\nHeight=200\r\n");
}

TEST_F(SettingsStoreTest, FixedFrameWindowNeverKeepsItsSize) {
    SettingsStore store;
    FakeWindow window;
    store.save("Main", window); // as if it had been resizable once
    window.resizable = false;
    window.px = -5;
    // The whole file is compared, so this save must delete the Width and Height left by the first
    // one, not merely skip them. The negative XPos keeps its sign.
    store.save("Main", window);
    EXPECT_EQ(ini(), "[Main]\r\nMaximize=No\r\nMinimize=No\r\nXPos=-5\r\nYPos=40\r\n");

    FakeWindow reopened;
    reopened.resizable = false;
    // Here the file does carry a size, and restore() must pass over it while still applying XPos
    // and YPos: the window moves to 1,2 but stays 320 by 200.
    write_file("cotejotabs.INI", "[Main]\r\nMaximize=No\r\nMinimize=No\r\nXPos=1\r\nYPos=2\r\n"
                                 "Width=900\r\nHeight=800\r\n");
    store.restore("Main", reopened);
    EXPECT_EQ(reopened.px, 1);
    EXPECT_EQ(reopened.py, 2);
    EXPECT_EQ(reopened.pw, 320);
    EXPECT_EQ(reopened.ph, 200);
}

TEST_F(SettingsStoreTest, ClosedMaximisedReopensMaximisedWhereItWasDefined) {
    SettingsStore store;
    FakeWindow window;
    store.save("ver_resumen", window);
    window.maximised = true;
    // A maximised window stores only the two flags, and the position and size keys from the save
    // above are removed. With no coordinates in the file, the reopened window keeps its own 30,40.
    store.save("ver_resumen", window);
    EXPECT_EQ(ini(), "[ver_resumen]\r\nMaximize=Yes\r\nMinimize=No\r\n");

    FakeWindow reopened;
    store.restore("ver_resumen", reopened);
    EXPECT_TRUE(reopened.maximised);
    EXPECT_FALSE(reopened.minimised);
    EXPECT_EQ(reopened.px, 30);
    EXPECT_EQ(reopened.py, 40);
}

TEST_F(SettingsStoreTest, ClosedMinimisedReopensNotMinimised) {
    SettingsStore store;
    FakeWindow window;
    window.minimised = true;
    store.save("Ayuda", window);
    EXPECT_EQ(ini(), "[Ayuda]\r\nMaximize=No\r\nMinimize=Yes\r\n");

    FakeWindow reopened;
    // Starting out minimised shows that restore() clears the state itself. The file says
    // Minimize=Yes, which still does not reopen the window minimised.
    reopened.minimised = true;
    store.restore("Ayuda", reopened);
    EXPECT_FALSE(reopened.minimised);
    EXPECT_FALSE(reopened.maximised);
    EXPECT_EQ(reopened.px, 30);
}

TEST_F(SettingsStoreTest, RestorePutsTheWindowBack) {
    // Section and key names differ in case from what save() writes, and the Maximize value has
    // blanks around it; the entries must be found and the value read as No all the same.
    write_file("cotejotabs.INI",
               "[MAIN]\r\nmaximize = No  \r\nXPOS=-12\r\nYPos=7\r\nWidth=500\r\n");
    SettingsStore store;
    FakeWindow window;
    // Set beforehand, so that Maximize=No has to be applied for the check below to pass.
    window.maximised = true;
    store.restore("Main", window);
    EXPECT_FALSE(window.maximised);
    EXPECT_EQ(window.px, -12);
    EXPECT_EQ(window.py, 7);
    EXPECT_EQ(window.pw, 500);
    EXPECT_EQ(window.ph, 200); // no Height: the defined one stays
}

TEST_F(SettingsStoreTest, MinimizeIsReadAsANumber) {
    SettingsStore store;
    // Yes has no leading digits and counts as 0, the same as No or an empty value; of these values
    // only 1 minimises the window.
    for (const auto& [value, minimised] : std::vector<std::pair<std::string, bool>>{
             {"Yes", false}, {"No", false}, {"1", true}, {"0", false}, {"", false}}) {
        write_file("cotejotabs.INI", "[Main]\r\nMaximize=No\r\nMinimize=" + value + "\r\n");
        FakeWindow window;
        store.restore("Main", window);
        EXPECT_EQ(window.minimised, minimised) << value;
    }
}

TEST_F(SettingsStoreTest, MaximizeOtherThanYesOrNoRestoresNothing) {
    SettingsStore store;
    // Maximize acts as the gate for the whole section and must be exactly Yes or No. Other
    // spellings, an empty value, a missing key or a missing section leave even a valid XPos
    // unused.
    for (const std::string file :
         {"[Main]\r\nMaximize=yes\r\nXPos=1\r\nYPos=1\r\n", "[Main]\r\nMaximize=YES\r\nXPos=1\r\n",
          "[Main]\r\nMaximize=1\r\nXPos=1\r\n", "[Main]\r\nMaximize=\r\nXPos=1\r\n",
          "[Main]\r\nXPos=1\r\nYPos=1\r\n", "[Otra]\r\nMaximize=Yes\r\n", ""}) {
        write_file("cotejotabs.INI", file);
        FakeWindow window;
        window.minimised = true;
        store.restore("Main", window);
        // Counting calls is stricter than comparing positions: a setter called with the value the
        // window already has would also show up here.
        EXPECT_EQ(window.changes, 0) << file;
        EXPECT_TRUE(window.minimised);
    }
    std::filesystem::remove("cotejotabs.INI");
    FakeWindow window;
    store.restore("Main", window);
    EXPECT_EQ(window.changes, 0);
    // Reading from a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists("cotejotabs.INI"));
}

TEST_F(SettingsStoreTest, SectorListIsReadAtStartAndWrittenAtShutdown) {
    // Sectors announces three entries but only two exist. The missing one is left out of the list,
    // and shutdown() writes the real count, 2.
    write_file("cotejotabs.INI", "[__Dont_Touch_Me__]\r\nSectors=3\r\nSectors_1=f1,i1,t1\r\n"
                                 "Sectors_2=f2,i2\r\n");
    SettingsStore store;
    store.start();
    ASSERT_EQ(store.sectors().size(), 2u);
    EXPECT_EQ(store.sectors()[0], (SettingsStore::Sector{"f1", "i1", "t1"}));
    // A missing third part is read as empty and written back with its comma, so f2,i2 becomes
    // "f2,i2," in the file.
    EXPECT_EQ(store.sectors()[1], (SettingsStore::Sector{"f2", "i2", ""}));
    store.shutdown();
    EXPECT_TRUE(store.sectors().empty());
    EXPECT_EQ(ini(), "[__Dont_Touch_Me__]\r\nSectors=2\r\nSectors_1=f1,i1,t1\r\n"
                     "Sectors_2=f2,i2,\r\n");
}

// A long list costs one read at start and one write at shutdown.
TEST_F(SettingsStoreTest, TwentyThousandSectorsAreOneReadAndOneWrite) {
    std::string text = "[Main]\r\nMaximize=No\r\n[__Dont_Touch_Me__]\r\nSectors=20000\r\n";
    for (int n = 1; n <= 20000; ++n)
        text += "Sectors_" + std::to_string(n) + "=familia " + std::to_string(n) + ",item,tipo\r\n";
    write_file("cotejotabs.INI", text);
    SettingsStore store;
    store.start();
    ASSERT_EQ(store.sectors().size(), 20000u);
    // Keys count from 1 and the vector from 0, so index 19999 holds Sectors_20000.
    EXPECT_EQ(store.sectors()[19999], (SettingsStore::Sector{"familia 20000", "item", "tipo"}));
    store.shutdown();
    // The counter is read after shutdown(), so neither the 20000 lookups nor the write-back may go
    // to the disk again.
    EXPECT_EQ(store.file().reads(), 1u);
    EXPECT_EQ(store.file().writes(), 0u) << "the list as it was: nothing to write";
    EXPECT_EQ(ini(), text);
}

TEST_F(SettingsStoreTest, SectorPartsAreCutTo99Characters) {
    // The first part is cut from 120 to 99 characters without disturbing the ones after it, and
    // the fourth part, d, is dropped rather than joined to c.
    write_file("cotejotabs.INI", "[__Dont_Touch_Me__]\r\nSectors=1\r\nSectors_1=" +
                                     std::string(120, 'a') + ",b,c,d\r\n");
    SettingsStore store;
    store.start();
    ASSERT_EQ(store.sectors().size(), 1u);
    EXPECT_EQ(store.sectors()[0], (SettingsStore::Sector{std::string(99, 'a'), "b", "c"}));
}

TEST_F(SettingsStoreTest, StartWritesNothingAndShutdownWritesAnEmptyList) {
    SettingsStore store;
    store.start();
    EXPECT_TRUE(store.sectors().empty());
    EXPECT_FALSE(std::filesystem::exists("cotejotabs.INI"));
    // An empty list is still recorded as Sectors=0, so shutdown() creates the file that start()
    // did not.
    store.shutdown();
    EXPECT_EQ(ini(), "[__Dont_Touch_Me__]\r\nSectors=0\r\n");
}

#ifndef _WIN32
// A settings file that cannot be written loses the positions without a word: a read-only
// file stays as it was, although the folder would take a new file renamed over it.
TEST_F(SettingsStoreTest, ReadOnlySettingsFileIsLeftAsItWas) {
    const std::string before = "[Main]\r\nMaximize=No\r\nMinimize=No\r\nXPos=1\r\nYPos=2\r\n";
    write_file("cotejotabs.INI", before);
    ::chmod("cotejotabs.INI", 0444);
    // The capabilities are dropped in a child, so the test process keeps its own. The child leaves
    // through _exit, which skips the fixture's destructor and with it the removal of the folder
    // the parent still has to inspect. Exit status 2 means the file could still be written.
    const pid_t child = ::fork();
    if (child == 0) {
        // Root writes anything; without the override the permission bits hold.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 of the capability interface takes two 32-bit sets; the three bits cleared
        // below lie in the first.
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            data[0].effective &=
                ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            ::syscall(SYS_capset, &header, data);
        }
        // Opening with r+b neither truncates nor changes the file, so the probe leaves its content
        // intact for the comparison.
        if (std::FILE* probe = std::fopen("cotejotabs.INI", "r+b")) {
            std::fclose(probe);
            ::_exit(2);
        }
        SettingsStore store;
        FakeWindow window;
        window.maximised = true;
        // Had it been written, this would replace the stored position with Maximize=Yes, and the
        // next save would add a section.
        store.save("Main", window);
        store.save("Ayuda", window);
        store.shutdown();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot make a file refuse writing here";
    EXPECT_EQ(ini(), before);
    // One entry in the folder means that no temporary file was left beside the settings file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
}
#endif

} // namespace
} // namespace cotejo
