#pragma once

#include "platform/ini_file.h"

#include <array>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cotejo {

constexpr std::int32_t kUnsetCoordinate = INT32_MIN;

// A window as the settings store sees it, in the units of the window's own definition.
class PlacementTarget {
public:
    virtual ~PlacementTarget() = default;
    virtual bool is_maximised() const = 0;
    virtual bool is_minimised() const = 0;
    virtual bool is_resizable() const = 0;
    virtual std::int32_t x() const = 0;
    virtual std::int32_t y() const = 0;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    virtual void set_maximised(bool on) = 0;
    virtual void set_minimised(bool on) = 0;
    // Either coordinate may be kUnsetCoordinate: the window keeps its defined placement.
    virtual void move_to(std::int32_t x, std::int32_t y) = 0;
    virtual void resize_to(std::int32_t width, std::int32_t height) = 0; // either may be unset
};

// INIMGR: window placements and the sector list in the settings file.
class SettingsStore {
public:
    static constexpr const char* kDefaultFileName = ".\\cotejotabs.INI";

    // The name is taken as given; backslashes separate folders, as on Windows.
    explicit SettingsStore(std::string file_name = kDefaultFileName);

    void start();    // reads the sector list
    void shutdown(); // writes the sector list back and drops it

    std::string get(std::string_view section, std::string_view key, std::string_view fallback);
    void put(std::string_view section, std::string_view key, std::string_view value);
    void remove(std::string_view section, std::string_view key);

    void restore(std::string_view section, PlacementTarget& window);
    void save(std::string_view section, PlacementTarget& window);

    using Sector = std::array<std::string, 3>; // family, item, type
    const std::vector<Sector>& sectors() const { return m_sectors; }
    const std::string& file_name() const { return m_file_name; }
    const platform::IniFile& file() const { return m_file; }

private:
    std::string m_file_name;
    platform::IniFile m_file;
    std::vector<Sector> m_sectors;
    std::recursive_mutex m_lock;
};

} // namespace cotejo
