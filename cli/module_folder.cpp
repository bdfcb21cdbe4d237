/*
 * Collects the module files of a folder in a stable order and prepares their paths for matching
 * and for markdown. list_modules builds a recursive or a flat iterator, collect walks it into the
 * caller's vector, and the result is sorted by pairing_key. The extension test goes through the
 * same key, so letter case counts alike in both places. One error_code links the steps: the
 * iterator's constructor and each increment write it, and collect's result depends on it.
 */
#include "cli/module_folder.h"

#include "cli/comparer.h"
#include "platform/native_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace cotejo::cli {

namespace fs = std::filesystem;

std::string pairing_key(const std::string& relative) {
    std::string key = relative;
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}

bool is_folder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(platform::native_path(path), ec);
}

namespace {

bool is_module_name(const fs::path& file) {
    return pairing_key(platform::path_bytes(file.extension())) == ".CLW";
}

template <class Iterator>
bool collect(const std::string& dir, const fs::path& root, Iterator it,
             std::vector<FolderModule>& modules, std::error_code& ec) {
    for (; !ec && it != Iterator(); it.increment(ec)) {
        std::error_code kind;
        // An entry whose type cannot be read is skipped; its error lands in kind, so it does not
        // end the walk as one in ec would.
        if (!it->is_regular_file(kind) || !is_module_name(it->path()))
            continue;
        FolderModule m;
        m.relative = platform::path_bytes(it->path().lexically_relative(root));
#ifdef _WIN32
        std::replace(m.relative.begin(), m.relative.end(), '\\', '/');
#endif
        // The folder as given and "/", on Windows too, so that messages name it alike.
        m.path =
            dir + (dir.empty() || dir.back() == '/' || dir.back() == '\\' ? "" : "/") + m.relative;
        modules.push_back(std::move(m));
    }
    return !ec;
}

} // namespace

bool list_modules(const std::string& dir, bool recursive, std::vector<FolderModule>& modules,
                  std::string* error) {
    const fs::path root = platform::native_path(dir);
    std::error_code ec;
    modules.clear();
    bool ok = false;
    if (recursive)
        ok = collect(dir, root, fs::recursive_directory_iterator(root, ec), modules, ec);
    else
        ok = collect(dir, root, fs::directory_iterator(root, ec), modules, ec);
    if (!ok) {
        if (error)
            *error = "cannot read folder '" + terminal_text(dir) + "': " + ec.message();
        return false;
    }
    std::sort(modules.begin(), modules.end(), [](const FolderModule& a, const FolderModule& b) {
        const std::string ka = pairing_key(a.relative), kb = pairing_key(b.relative);
        // Names that differ only in case have equal keys; their exact spelling then decides, so
        // the order does not depend on the file system's.
        return ka != kb ? ka < kb : a.relative < b.relative;
    });
    return true;
}

std::string markdown_path(const std::string& path) {
    std::string body;
    std::size_t run = 0, longest = 0;
    for (const char c : terminal_text(path)) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
        body += c == '|' ? std::string("\\|") : std::string(1, c);
    }
    const std::string fence(longest + 1, '`');
    // A backtick at either end would merge with the fence, so a space parts them.
    const bool pad = !body.empty() && (body.front() == '`' || body.back() == '`');
    return fence + (pad ? " " : "") + body + (pad ? " " : "") + fence;
}

} // namespace cotejo::cli
