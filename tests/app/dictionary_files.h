/*
 * Gives file tests a real Dictionary wired to a recording presenter and a throwing fatal end, plus
 * helpers that turn shown boxes and file lines into comparable lists.
 */
#pragma once

#include "app/dictionary.h"
#include "app/error_service.h"

#include "test_support.h"

#include <string>
#include <vector>

namespace cotejo::test {

// The real files of the dictionary in a temporary current directory.
class DictionaryFiles : public InTempDir {
protected:
    RecordingPresenter presenter;
    ErrorService errors{presenter, throw_terminated};
    Globals globals;
    // Declared last because it is built from errors and globals; being destroyed first, it can
    // still use both while closing its files.
    Dictionary dictionary{errors, globals};

    std::vector<std::string> captions() const {
        std::vector<std::string> result;
        for (const auto& shown : presenter.shown)
            result.push_back(shown.caption);
        return result;
    }
    static std::vector<std::string> lines(TextFileObject& file) {
        std::vector<std::string> result;
        file.start();
        while (!file.at_end())
            result.push_back(file.read_next().str());
        return result;
    }
};

} // namespace cotejo::test
