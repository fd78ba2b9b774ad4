
/** "Wednesday, March 4, 2026". */
export function longDateText(date: string, locale = 'en-US'): string {
  return Temporal.PlainDate.from(date).toLocaleString(locale, { weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' });
}

/** "Mar 4". */
export function shortDateText(date: string, locale = 'en-US'): string {
  return Temporal.PlainDate.from(date).toLocaleString(locale, { month: 'short', day: 'numeric' });
}

/** "Today", "Tomorrow", "Yesterday" or nothing, for a day seen from `today`. */
export function relativeDayName(date: Temporal.PlainDate, today: Temporal.PlainDate): string {
  const days = today.until(date, { largestUnit: 'days' }).days;
  return days === 0 ? 'Today' : days === 1 ? 'Tomorrow' : days === -1 ? 'Yesterday' : '';
}
