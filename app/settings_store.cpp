/*
 * Keeps window placements and a list of three-part entries in an INI file, every operation under
 * one lock. start() loads the list into memory, and shutdown() writes whatever memory then holds
 * and empties it, so start() has to come first or a count of 0 is stored. restore() and save()
 * carry a window's state between the file and a PlacementTarget. Public methods call one another
 * while holding the lock, which is why it is a recursive one.
 */
#include "app/settings_store.h"

#include "engine/fixed_text.h"

#include <algorithm>
#include <charconv>

namespace cotejo {

namespace {

// In bytes; get() cuts longer values to this length.
constexpr std::size_t kMaxValueLength = 1023;
// In bytes, for each of the three parts of a list entry as start() reads it.
constexpr std::size_t kMaxSectorPart = 99;
constexpr const char* kOwnSection = "__Dont_Touch_Me__";
constexpr const char* kSectorsKey = "Sectors";
// Items are numbered from 1, so the first is Sectors_1.
constexpr const char* kSectorKeyPrefix = "Sectors_";

std::string native_name(std::string name) {
#ifndef _WIN32
    // The default name .\cotejotabs.INI opens as ./cotejotabs.INI here, while file_name() still
    // returns the name as it was given.
    std::replace(name.begin(), name.end(), '\\', '/');
#endif
    return name;
}

// A value read as a number: a signed decimal integer, anything else reads as 0.
std::int32_t as_number(std::string_view text) {
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are taken off before
    // it runs.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    text = clip(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over, as in "12abc", an empty text and a number too large for 32 bits all end here
    // as 0.
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

std::string yes_no(bool on) {
    return on ? "Yes" : "No";
}

} // namespace

SettingsStore::SettingsStore(std::string file_name)
    : m_file_name(std::move(file_name)), m_file(native_name(m_file_name)) {}

std::string SettingsStore::get(std::string_view section, std::string_view key,
                               std::string_view fallback) {
    std::lock_guard guard(m_lock);
    std::string value(fallback);
    if (auto stored = m_file.get(section, key))
        value = std::move(*stored);
    // The cut comes after the choice between stored value and fallback, so a long fallback is
    // shortened too.
    if (value.size() > kMaxValueLength)
        value.resize(kMaxValueLength);
    return value;
}

void SettingsStore::put(std::string_view section, std::string_view key, std::string_view value) {
    std::lock_guard guard(m_lock);
    m_file.put(section, key, value); // a failed write is lost without a word
}

void SettingsStore::remove(std::string_view section, std::string_view key) {
    std::lock_guard guard(m_lock);
    m_file.remove(section, key);
}

void SettingsStore::start() {
    std::lock_guard guard(m_lock);
    const platform::IniFile::Held held(m_file); // one look at the file for the whole list
    m_sectors.clear();
    // A missing, unreadable or negative count skips the loop and leaves the list empty.
    const std::int32_t count = as_number(get(kOwnSection, kSectorsKey, "0"));
    for (std::int32_t n = 1; n <= count; ++n) {
        // A count beyond the items present (a hand edit) reads the items that are there.
        auto stored = m_file.get(kOwnSection, kSectorKeyPrefix + std::to_string(n));
        if (!stored)
            break;
        std::string_view rest = *stored;
        Sector sector;
        // "A,B,C,D" gives A, B and C and drops the rest; "A" gives A and two empty parts. The
        // views point into stored, which lives until the end of this pass.
        for (std::size_t part = 0; part < sector.size(); ++part) {
            const std::size_t comma = rest.find(',');
            std::string_view piece = rest.substr(0, comma);
            sector[part] = std::string(piece.substr(0, kMaxSectorPart));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        m_sectors.push_back(std::move(sector));
    }
}

// The count and every item in one write: a long list costs one read and one write, not one
// rewrite of the file per item.
void SettingsStore::shutdown() {
    std::lock_guard guard(m_lock);
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(m_sectors.size() + 1);
    entries.emplace_back(kSectorsKey, std::to_string(m_sectors.size()));
    for (std::size_t i = 0; i < m_sectors.size(); ++i) {
        const Sector& s = m_sectors[i];
        // A part must hold no comma, or start() would split it in two; the parts start() itself
        // loads never do.
        entries.emplace_back(kSectorKeyPrefix + std::to_string(i + 1),
                             s[0] + "," + s[1] + "," + s[2]);
    }
    m_file.put_all(kOwnSection, entries); // a failed write is lost without a word
    m_sectors.clear();
}

void SettingsStore::restore(std::string_view section, PlacementTarget& window) {
    std::lock_guard guard(m_lock);
    bool maximised = false;
    // Maximize decides whether there is a placement at all: unless it reads exactly Yes or No, the
    // window is left untouched.
    const auto maximize = m_file.get(section, "Maximize");
    if (!maximize)
        return;
    const std::string_view value = clip(*maximize);
    if (value == "No")
        maximised = false;
    else if (value == "Yes")
        maximised = true;
    else
        return;

    const bool minimised = as_number(get(section, "Minimize", "")) != 0;
    auto read = [&](const char* key) {
        // A missing key means unset, but a key with unreadable text counts as 0, a real
        // coordinate.
        const auto stored = m_file.get(section, key);
        return stored ? as_number(*stored) : kUnsetCoordinate;
    };
    const std::int32_t x = read("XPos");
    const std::int32_t y = read("YPos");
    const std::int32_t width = read("Width");
    const std::int32_t height = read("Height");

    // The window leaves the maximised state before it is moved and sized, and enters it only
    // afterwards.
    if (window.is_maximised() && !maximised)
        window.set_maximised(false);
    window.move_to(x, y);
    if (window.is_resizable() && (width != kUnsetCoordinate || height != kUnsetCoordinate))
        window.resize_to(width, height);
    if (maximised && !window.is_maximised())
        window.set_maximised(true);
    window.set_minimised(minimised);
}

void SettingsStore::save(std::string_view section, PlacementTarget& window) {
    std::lock_guard guard(m_lock);
    const bool maximised = window.is_maximised();
    const bool minimised = window.is_minimised();
    std::int32_t x = kUnsetCoordinate;
    std::int32_t y = kUnsetCoordinate;
    std::int32_t width = kUnsetCoordinate;
    std::int32_t height = kUnsetCoordinate;
    // A maximised or minimised window has no normal placement to record, so all four values stay
    // unset.
    if (!maximised && !minimised) {
        x = window.x();
        y = window.y();
        if (window.is_resizable()) {
            width = window.width();
            height = window.height();
        }
    }
    put(section, "Maximize", yes_no(maximised));
    put(section, "Minimize", yes_no(minimised));
    const std::pair<const char*, std::int32_t> keys[] = {
        {"XPos", x}, {"YPos", y}, {"Width", width}, {"Height", height}};
    for (const auto& [key, value] : keys) {
        if (value != kUnsetCoordinate)
            put(section, key, std::to_string(value));
        else
            remove(section, key);
    }
}

} // namespace cotejo
