import * as House from 'lucide-solid/icons/house';
import * as NotebookPen from 'lucide-solid/icons/notebook-pen';
import type { Component } from 'solid-js';
import { render } from 'solid-js/web';
import type { LucideProps } from 'lucide-solid';
import { afterEach, describe, expect, it } from 'vitest';
import { iconDataOf, IconCopy } from './icon-copy';

afterEach(() => {
  document.body.replaceChildren();
});

/** An element as namespace, tag, attributes (sorted, lucide's `key` left out) and children, for comparing. */
function shape(element: Element): unknown {
  const attributes = [...element.attributes].filter((a) => a.name !== 'key').map((a) => `${a.name}=${a.value}`).sort();
  return [element.namespaceURI, element.localName, attributes, [...element.children].map(shape)];
}

function drawn(view: () => unknown): Element {
  const host = document.createElement('div');
  document.body.append(host);
  render(view as () => never, host);
  return host.firstElementChild!;
}

describe('copied icons', () => {
  it.each([
    ['house', 18, House],
    ['notebook-pen', 22, NotebookPen],
  ])('%s at %i pixels is the element lucide draws', (_name, size, module) => {
    const Lucide = module.default as Component<LucideProps>;
    const theirs = drawn(() => <Lucide size={size} aria-hidden="true" />);
    const ours = drawn(() => <IconCopy icon={iconDataOf(module)} size={size} />);
    expect(shape(ours)).toEqual(shape(theirs));
  });

  it('gives every use its own element', () => {
    const first = drawn(() => <IconCopy icon={iconDataOf(House)} size={18} />);
    const second = drawn(() => <IconCopy icon={iconDataOf(House)} size={18} />);
    expect(first).not.toBe(second);
    expect(first.isEqualNode(second)).toBe(true);
  });
});
