/**
 * The read-only rendering of a note body: the dialect as sanitised HTML,
 * mentions shown with their targets' states and followed on click, math
 * typeset by KaTeX and `mermaid` blocks drawn by Mermaid, each loaded only
 * when a note uses it. Diagram SVG is cleaned before it is inserted.
 */
import { createAsync, useNavigate } from '@solidjs/router';
import { createEffect, on } from 'solid-js';
import { useTitles } from '../links/link-targets';
import { mentionDisplay } from '../links/mention-display';
import { findMentions, noteLinkAddress } from '../links/mentions';
import { noteTree } from '../tree/tree-requests';
import { openInWorkspace } from '../workspace/workspace-store';
import { renderMarkdown } from './render-markdown';
import { sanitizeHtml, sanitizeSvg } from './sanitize';

const MERMAID_LIMIT = 50000;
let diagrams = 0;

async function typesetMath(root: HTMLElement) {
  const elements = [...root.querySelectorAll<HTMLElement>('.note-math')];
  if (elements.length === 0) return;
  const [{ default: katex }] = await Promise.all([import('katex'), import('katex/dist/katex.min.css')]);
  for (const element of elements) {
    element.innerHTML = katex.renderToString(element.textContent ?? '', {
      throwOnError: false, trust: false, displayMode: element.classList.contains('note-math-block'),
    });
  }
}

async function drawDiagrams(root: HTMLElement) {
  const blocks = [...root.querySelectorAll<HTMLElement>('.note-mermaid')];
  if (blocks.length === 0) return;
  // The source is the block's code text: the sanitiser drops attribute values that hold `-->`.
  const source = (block: HTMLElement) => block.querySelector('code')?.textContent ?? '';
  const pending: HTMLElement[] = [];
  for (const block of blocks) {
    const message = document.createElement('p');
    message.className = 'note-mermaid-message';
    if (source(block).length > MERMAID_LIMIT) {
      message.textContent = `The diagram is too large to render (more than ${MERMAID_LIMIT.toLocaleString()} characters).`;
    } else {
      message.textContent = 'Rendering diagram…';
      pending.push(block);
    }
    block.prepend(message);
  }
  if (pending.length === 0) return;
  const { default: mermaid } = await import('mermaid');
  // Labels as SVG text: HTML labels would need foreignObject, which the cleaning removes.
  mermaid.initialize({ startOnLoad: false, securityLevel: 'strict', htmlLabels: false, flowchart: { htmlLabels: false } });
  for (const block of pending) {
    try {
      const { svg } = await mermaid.render(`note-diagram-${++diagrams}`, source(block));
      block.innerHTML = sanitizeSvg(svg);
    } catch (error) {
      const message = block.querySelector('.note-mermaid-message');
      if (message) message.textContent = error instanceof Error && error.message ? error.message : 'The diagram could not be displayed.';
    }
  }
}

export function NotePreview(props: { body: string }) {
  const navigate = useNavigate();
  const tree = createAsync(() => noteTree());
  const { titles, request } = useTitles(tree);
  let root!: HTMLDivElement;

  createEffect(on(() => props.body, (body) => {
    root.innerHTML = sanitizeHtml(renderMarkdown(body));
    request(findMentions(body).map((mention) => mention.target));
    void typesetMath(root);
    void drawDiagrams(root);
  }));
  createEffect(() => {
    const map = titles();
    for (const chip of root.querySelectorAll<HTMLAnchorElement>('a.note-mention')) {
      const mention = {
        target: chip.dataset.noteId ?? '', heading: chip.dataset.heading ?? null, blockId: chip.dataset.blockId ?? null, alias: chip.dataset.alias ?? null,
      };
      const shown = mentionDisplay(mention, map.get(mention.target));
      chip.textContent = `@${shown.text}`;
      chip.dataset.state = shown.state;
      chip.setAttribute('aria-label', shown.label);
      if (shown.tooltip) chip.title = shown.tooltip;
      else chip.removeAttribute('title');
    }
  });

  const click = (event: MouseEvent) => {
    const chip = (event.target as HTMLElement).closest<HTMLAnchorElement>('a.note-mention');
    if (chip) {
      event.preventDefault();
      const state = chip.dataset.state;
      if (event.button !== 0 || (state !== 'live' && state !== 'trashed')) return;
      if (state === 'trashed') return navigate('/notes/trash');
      const noteId = chip.dataset.noteId!;
      const mod = event.ctrlKey || event.metaKey;
      openInWorkspace({ noteId, newTab: mod, ...(mod && event.altKey ? { split: event.shiftKey ? 'down' : 'right' } : {}) });
      navigate(noteLinkAddress(noteId, { heading: chip.dataset.heading ?? null, blockId: chip.dataset.blockId ?? null }));
      return;
    }
    const anchor = (event.target as HTMLElement).closest<HTMLAnchorElement>('a[href^="#"]');
    if (anchor) {
      event.preventDefault();
      root.querySelector(`[id="${CSS.escape(decodeURIComponent(anchor.hash.slice(1)))}"]`)?.scrollIntoView();
    }
  };
  return <div ref={root} class="note-preview" onClick={click} />;
}
