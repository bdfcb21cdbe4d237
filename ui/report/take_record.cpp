/*
 * Builds the printed values of one detail line; the difference mark comes from the lines as passed
 * in, not from the stripped texts.
 */
#include "ui/report/take_record.h"

#include "engine/summary_rules.h"

namespace cotejo::report {

DetailValues take_record(std::string_view RES_TABLA1, std::string_view RES_TABLA2) {
    DetailValues values;
    values.TABLA1 = without_comment(RES_TABLA1);
    values.TABLA2 = without_comment(RES_TABLA2);
    values.DIFERENTES = lines_differ_without_comments(RES_TABLA1, RES_TABLA2) ? '*' : ' ';
    return values;
}

} // namespace cotejo::report
