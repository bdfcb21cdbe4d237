#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cotejo::platform {

// An initialisation file in the Windows private-profile format, read and edited in place on
// every call (the file name may be relative: it resolves against the current directory of the
// moment). Never locked. Writes go through a temporary file renamed over the old one where the
// folder allows it.
class IniFile {
public:
    explicit IniFile(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    bool put(std::string_view section, std::string_view key, std::string_view value);
    bool remove(std::string_view section, std::string_view key);

private:
    std::string m_path;
};

} // namespace cotejo::platform
