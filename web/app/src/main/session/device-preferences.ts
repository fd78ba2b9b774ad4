/** The device's own time zone and first day of the week, sent when an account is made. */

export function deviceTimeZone(): string | null {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone ?? null;
  } catch {
    return null;
  }
}

type WeekInfo = { firstDay?: number };
type LocaleWithWeek = Intl.Locale & { getWeekInfo?: () => WeekInfo; weekInfo?: WeekInfo };

/** The locale's first day of the week, 1 = Monday to 7 = Sunday; 7 when the platform has no week data. */
export function deviceWeekStartDay(language = typeof navigator === 'undefined' ? 'en-US' : navigator.language): number {
  try {
    const locale = new Intl.Locale(language) as LocaleWithWeek;
    const firstDay = (locale.getWeekInfo?.() ?? locale.weekInfo)?.firstDay;
    return Number.isInteger(firstDay) && firstDay! >= 1 && firstDay! <= 7 ? firstDay! : 7;
  } catch {
    return 7;
  }
}
