// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { cheapLocaleCheck } from '../../../build-plugins/cheap-locale-check';

const KOBALTE_I18N = '/app/node_modules/@kobalte/core/dist/chunk/LP6E37CW.jsx';
const checking = (call: string) =>
  `function getDefaultLocale() {\n  let locale = navigator.language || "en-US";\n  try {\n    ${call};\n  } catch (_err) {\n    locale = "en-US";\n  }\n}`;

function transform(code: string, id: string) {
  const warn = vi.fn();
  const hook = cheapLocaleCheck().transform as unknown as (this: { warn: typeof warn }, code: string, id: string) => { code: string } | null;
  return { result: hook.call({ warn }, code, id), warn };
}

describe("Kobalte's load-time locale check", () => {
  it('checks the tag by canonicalising it, which throws for the same malformed tags and loads no formatting data', () => {
    const { result } = transform(checking('Intl.DateTimeFormat.supportedLocalesOf([locale])'), KOBALTE_I18N);
    expect(result?.code).toContain('Intl.getCanonicalLocales(locale);');
    expect(result?.code).not.toContain('supportedLocalesOf');
    for (const tag of ['en-US', 'de', 'zh-Hant-TW']) expect(() => Intl.getCanonicalLocales(tag)).not.toThrow();
    for (const tag of ['', 'en_US', '12']) {
      expect(() => Intl.DateTimeFormat.supportedLocalesOf([tag])).toThrow(RangeError);
      expect(() => Intl.getCanonicalLocales(tag)).toThrow(RangeError);
    }
  });

  it.each([
    ['a module outside Kobalte', checking('Intl.DateTimeFormat.supportedLocalesOf([locale])'), '/app/src/ui/dates.ts'],
    ['a Kobalte module without the check', 'export const x = 1;', KOBALTE_I18N],
  ])('leaves %s alone', (_case, code, id) => {
    const { result, warn } = transform(code, id);
    expect(result).toBeNull();
    expect(warn).not.toHaveBeenCalled();
  });

  it('warns and changes nothing when a Kobalte release checks differently', () => {
    const { result, warn } = transform(checking('new Intl.DateTimeFormat(locale)'), KOBALTE_I18N);
    expect(result).toBeNull();
    expect(warn).toHaveBeenCalledOnce();
  });
});
