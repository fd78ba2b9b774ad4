import { createMemo, type JSX } from 'solid-js';

/** The shape data that every lucide icon module exports beside its component. */
export type IconData = { name: string; aliases?: string[]; node: [string, Record<string, string>][] };

/** Reads the shape data of a lucide icon module (`import * as house from 'lucide-solid/icons/house'`). */
export function iconDataOf(module: object): IconData {
  return (module as { __iconData: IconData }).__iconData;
}

const SVG = 'http://www.w3.org/2000/svg';
const drawn = new Map<IconData, Map<number, SVGSVGElement>>();

/** The element lucide's component makes for a decorative icon at this size, built once. */
function drawnIcon(icon: IconData, size: number): SVGSVGElement {
  let sizes = drawn.get(icon);
  if (!sizes) drawn.set(icon, (sizes = new Map()));
  let svg = sizes.get(size);
  if (!svg) {
    svg = document.createElementNS(SVG, 'svg');
    const classes = ['lucide', `lucide-${icon.name}`, ...(icon.aliases ?? []).map((alias) => `lucide-${alias}`), 'lucide-icon'];
    const attributes: Record<string, string> = {
      xmlns: SVG, width: String(size), height: String(size), viewBox: '0 0 24 24', fill: 'none', stroke: 'currentColor',
      'stroke-width': '2', 'stroke-linecap': 'round', 'stroke-linejoin': 'round', class: classes.join(' '), 'aria-hidden': 'true',
    };
    for (const [name, value] of Object.entries(attributes)) svg.setAttribute(name, value);
    for (const [tag, shapeAttributes] of icon.node) {
      const shape = document.createElementNS(SVG, tag);
      for (const [name, value] of Object.entries(shapeAttributes)) if (name !== 'key') shape.setAttribute(name, value);
      svg.append(shape);
    }
    sizes.set(size, svg);
  }
  return svg;
}

/**
 * A decorative icon (hidden from assistive technology) copied from one built
 * before: lucide's component builds every shape through reactive props, which
 * costs the first render noticeably when a page shows a few dozen icons.
 */
export function IconCopy(props: { icon: IconData; size: number }): JSX.Element {
  const copy = createMemo(() => drawnIcon(props.icon, props.size).cloneNode(true) as SVGSVGElement);
  return copy as unknown as JSX.Element;
}
