#include "local_time/plain_date.hpp"


namespace morvantile::local_time {

std::optional<Day> parse_plain_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const date::year_month_day ymd{date::year(parts[0]), date::month(static_cast<unsigned>(parts[1])),
                                 date::day(static_cast<unsigned>(parts[2]))};
  if (!ymd.ok() || parts[0] < 1) return std::nullopt;
  return Day(ymd);
}

std::string format_plain_date(Day day) {
  // Written digit by digit: ranges of occurrences format thousands of dates.
  const date::year_month_day ymd(day);
  const int year = static_cast<int>(ymd.year());
  if (year < 0 || year > 9999) return "0000-01-01";
  const unsigned month = static_cast<unsigned>(ymd.month()), day_of_month = static_cast<unsigned>(ymd.day());
  std::string text = "0000-00-00";
  text[0] = static_cast<char>('0' + year / 1000);
  text[1] = static_cast<char>('0' + year / 100 % 10);
  text[2] = static_cast<char>('0' + year / 10 % 10);
  text[3] = static_cast<char>('0' + year % 10);
  text[5] = static_cast<char>('0' + month / 10);
  text[6] = static_cast<char>('0' + month % 10);
  text[8] = static_cast<char>('0' + day_of_month / 10);
  text[9] = static_cast<char>('0' + day_of_month % 10);
  return text;
}

int iso_weekday(Day day) { return static_cast<int>(date::weekday(day).iso_encoding()); }

Day week_start(Day day, int week_start_day) {
  const int back = (iso_weekday(day) - week_start_day + 7) % 7;
  return day - date::days(back);
}

int month_number(Day day) {
  const date::year_month_day ymd(day);
  return static_cast<int>(ymd.year()) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
}

bool is_last_day_of_month(Day day) { return date::year_month_day(day + date::days(1)).day() == date::day(1); }

}  // namespace morvantile::local_time
