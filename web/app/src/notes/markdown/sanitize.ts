/**
 * The sanitiser between rendered notes and the page (DOMPurify): no script,
 * no event handlers, no `javascript:` or other unsafe addresses, no frames,
 * forms or styles. Diagram SVG gets the stricter rules of `sanitizeSvg`.
 */
import DOMPurify from "dompurify";

const PREVIEW_OPTIONS = {
  FORBID_TAGS: ["style", "form", "input:not([type=checkbox])", "iframe", "object", "embed", "script"],
  FORBID_ATTR: ["style"],
  ALLOW_DATA_ATTR: true,
  ADD_ATTR: ["open"],
};

export function sanitizeHtml(html: string): string {
  return DOMPurify.sanitize(html, PREVIEW_OPTIONS) as string;
}

const UNSAFE_STYLE = /url\(\s*['"]?(?!#)|@import|expression\s*\(|javascript:|behavior|-moz-binding/i;
const UNSAFE_VALUE = /url\(|javascript:|data:|expression\s*\(/i;
const STYLE_ATTRIBUTES = new Set(["style", "fill", "stroke", "filter", "clip-path", "mask", "marker-start", "marker-mid", "marker-end"]);

/** SVG drawing elements only; in-document references only; no script-bearing values. */
export function sanitizeSvg(svg: string): string {
  const hook = (_node: Element, data: { attrName: string; attrValue: string; keepAttr: boolean }) => {
    const name = data.attrName.toLowerCase();
    const value = data.attrValue;
    if (name.startsWith("on")) data.keepAttr = false;
    else if (name === "href" || name === "xlink:href") data.keepAttr = value.startsWith("#");
    else if (STYLE_ATTRIBUTES.has(name)) data.keepAttr = !UNSAFE_STYLE.test(value);
    else if (UNSAFE_VALUE.test(value)) data.keepAttr = false;
  };
  DOMPurify.addHook("uponSanitizeAttribute", hook);
  try {
    return DOMPurify.sanitize(svg, { USE_PROFILES: { svg: true, svgFilters: true }, FORBID_TAGS: ["foreignObject", "script", "a"] }) as string;
  } finally {
    DOMPurify.removeHook("uponSanitizeAttribute");
  }
}
