#include "ui/report/take_record.h"

#include "engine/fixed_text.h"

namespace cotejo::report {

std::string without_comment(std::string_view line) {
    std::string_view text = clip(line);
    const auto bang = text.find('!');
    if (bang != std::string_view::npos)
        text = clip(text.substr(0, bang));
    return std::string(text);
}

DetailValues take_record(std::string_view RES_TABLA1, std::string_view RES_TABLA2) {
    DetailValues values;
    values.TABLA1 = without_comment(RES_TABLA1);
    values.TABLA2 = without_comment(RES_TABLA2);
    values.DIFERENTES = same_text(values.TABLA1, values.TABLA2) ? ' ' : '*';
    return values;
}

} // namespace cotejo::report
