/*
 * Tells whether writing a report would replace one of the compared modules, going by the identity
 * of the files and not by their names.
 */
#include "cli/report_target.h"

#include "cli/module_file.h"
#include "platform/whole_file.h"

namespace cotejo::cli {

namespace {

// The regular file a name (or "-" as the given stream) leads to.
std::optional<platform::FileStamp> regular_file(const std::string& name,
                                                platform::StandardStream dash) {
    // The caller says which stream "-" stands for: output for the report, input for a module.
    platform::FileStamp stamp;
    const platform::FileKind kind = name == ModuleFile::kStandardInput
                                        ? platform::stamp_of(dash, stamp)
                                        : platform::stamp_of(name, stamp);
    if (kind != platform::FileKind::Regular)
        return std::nullopt;
    return stamp;
}

} // namespace

std::optional<std::string> report_would_overwrite(const std::string& target,
                                                  const std::vector<std::string>& modules) {
    const auto written = regular_file(target, platform::StandardStream::Output);
    if (!written)
        return std::nullopt; // a new name, a pipe or a device replaces no module
    for (const std::string& module : modules) {
        // This name stands for no file, so there is nothing to look up.
        if (module == ModuleFile::kNoModule)
            continue;
        const auto read = regular_file(module, platform::StandardStream::Input);
        // Both numbers are needed, as a file number is unique only within its device.
        if (read && read->device == written->device && read->id == written->id)
            return "cannot write report '" + target + "': it is one of the modules compared";
    }
    return std::nullopt;
}

} // namespace cotejo::cli
