/*
 * Builds the four file objects with their open modes and name sources, puts a relation handle over
 * each, and on destruction makes sure no file is left open.
 */
#include "app/dictionary.h"

#include "app/error_service.h"

namespace cotejo {

namespace {

constexpr std::uint8_t kModuleMode = platform::open_mode::ReadWrite | platform::open_mode::DenyNone;
constexpr std::uint8_t kResumenMode =
    platform::open_mode::ReadWrite | platform::open_mode::DenyWrite;

// Opens are counted and only the last close reaches the file, so a file opened three times needs
// three closes.
void close_all(FileObject& file) {
    while (file.open_count() > 0)
        file.close();
}

} // namespace

Dictionary::Dictionary(ErrorService& errors, Globals& globals) {
    // The path is read from the global at each name() call, so it may be set after construction.
    m_archivo1 = std::make_unique<TextFileObject>(
        errors, kModuleMode, [&globals] { return globals.NOMBREARCHIVO1.str(); });
    m_archivo2 = std::make_unique<TextFileObject>(
        errors, kModuleMode, [&globals] { return globals.NOMBREARCHIVO2.str(); });
    m_resumen = std::make_unique<SummaryFileObject>(errors, kResumenMode,
                                                    [] { return std::string(kResumenName); });
    m_ayuda = std::make_unique<TextFileObject>(errors, kModuleMode,
                                               [] { return std::string(kAyudaName); });
    m_relate_archivo1 = std::make_unique<RelationHandle>(*m_archivo1);
    m_relate_archivo2 = std::make_unique<RelationHandle>(*m_archivo2);
    m_relate_resumen = std::make_unique<RelationHandle>(*m_resumen);
    m_relate_ayuda = std::make_unique<RelationHandle>(*m_ayuda);
}

Dictionary::~Dictionary() {
    m_relate_archivo1.reset();
    m_relate_archivo2.reset();
    m_relate_resumen.reset();
    m_relate_ayuda.reset();
    close_all(*m_archivo1);
    m_archivo1.reset();
    close_all(*m_archivo2);
    m_archivo2.reset();
    // Unwritten summary rows are flushed by this close; FileObject's destructor does none.
    close_all(*m_resumen);
    m_resumen.reset();
    close_all(*m_ayuda);
    m_ayuda.reset();
}

} // namespace cotejo
