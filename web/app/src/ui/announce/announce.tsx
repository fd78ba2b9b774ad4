import { createSignal } from 'solid-js';

export type Politeness = 'polite' | 'assertive';

const [politeText, setPoliteText] = createSignal('');
const [assertiveText, setAssertiveText] = createSignal('');
let count = 0;

/**
 * Speaks a text through the hidden live regions. Every second announcement
 * gets a trailing space, so the same text twice in a row is spoken again.
 */
export function announce(text: string, politeness: Politeness = 'polite'): void {
  count += 1;
  const spoken = count % 2 === 0 ? `${text} ` : text;
  (politeness === 'assertive' ? setAssertiveText : setPoliteText)(spoken);
}

/** The two live regions; rendered once at the application's root. */
export function LiveAnnouncer() {
  return (
    <div class="visually-hidden">
      <div role="status" aria-live="polite" aria-atomic="true" data-announcer="polite">{politeText()}</div>
      <div role="alert" aria-live="assertive" aria-atomic="true" data-announcer="assertive">{assertiveText()}</div>
    </div>
  );
}
