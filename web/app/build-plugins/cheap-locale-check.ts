import type { Plugin } from 'vite';

const KOBALTE = /[\\/]@kobalte[\\/]core[\\/]dist[\\/]/;
const COSTLY_CHECK = 'Intl.DateTimeFormat.supportedLocalesOf([locale])';
const CHEAP_CHECK = 'Intl.getCanonicalLocales(locale)';

/**
 * Kobalte checks the browser's language tag when its module loads by asking
 * the date formatter which locales it supports, which loads the engine's
 * date-formatting data (tens of milliseconds before the first render). Both
 * calls throw the same error for a malformed tag and Kobalte uses nothing
 * else of the answer, so the check becomes the canonicalisation that loads no
 * data.
 */
export function cheapLocaleCheck(): Plugin {
  return {
    name: 'morvantile-cheap-locale-check',
    apply: 'build',
    transform(code, id) {
      if (!KOBALTE.test(id) || !code.includes('function getDefaultLocale')) return null;
      if (!code.includes(COSTLY_CHECK)) {
        this.warn(`Kobalte's locale check changed in ${id}; it is left as it is`);
        return null;
      }
      return { code: code.replaceAll(COSTLY_CHECK, CHEAP_CHECK), map: null };
    },
  };
}
