/*
 * Holds the six pattern texts and compiles them once into a function-local static, so every caller
 * shares the same Regex objects. Each pattern names its groups (m, d, ampm, h, min, rel, dow) for
 * the resolvers to read.
 */
#include "schedule/patterns.h"

namespace {

// The texts are UTF-8; \d and \s are ASCII because UCP is not enabled.
constexpr const char* k_date_time =
    R"((?P<m>\d{1,2})\s*월\s*(?P<d>\d{1,2})\s*일(?:\s*(?P<ampm>오전|오후))?\s*(?P<h>\d{1,2})\s*시(?:\s*(?P<min>\d{1,2})\s*분)?)";
// rel is optional, so a bare weekday matches. The h group is optional too, so a match without an
// hour leaves h unset.
constexpr const char* k_weekday =
    R"((?P<rel>이번\s*주|다음\s*주)?\s*(?P<dow>월|화|수|목|금|토|일)요일(?:\s*(?P<ampm>오전|오후))?\s*(?:(?P<h>\d{1,2})\s*시(?:\s*(?P<min>\d{1,2})\s*분)?)?)";
constexpr const char* k_relative_day =
    R"((?P<rel>오늘|내일|모레|글피)(?:\s*(?P<ampm>오전|오후))?\s*(?:(?P<h>\d{1,2})\s*시(?:\s*(?P<min>\d{1,2})\s*분)?)?)";
// Only one alternative matches, and the groups of the other branch stay unset.
constexpr const char* k_deadline =
    R"((?P<m>\d{1,2})\s*월\s*(?P<d>\d{1,2})\s*일\s*까지|(?P<rel>오늘|내일|금요일|월요일)\s*까지)";
// A place word plus up to 12 following bytes that are neither space nor comma.
constexpr const char* k_place = R"((강남|역삼|선릉|서울역|회의실|줌|Zoom|디스코드|카페|사무실)[^\s,]{0,12})";
constexpr const char* k_keyword = R"((미팅|회의|만나|보자|약속|콜|스탠드업|킥오프|면접|수업|강의|마감|제출|보내|확인))";

}  // namespace

const SchedulePatterns& schedule_patterns() {
    // The arguments must follow the member order of SchedulePatterns: date_time, weekday,
    // relative_day, deadline, place, keyword.
    static const SchedulePatterns patterns{Regex(k_date_time), Regex(k_weekday), Regex(k_relative_day),
                                           Regex(k_deadline), Regex(k_place), Regex(k_keyword)};
    return patterns;
}
