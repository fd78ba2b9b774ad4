import { onMount, type JSX } from 'solid-js';
import { Mark } from '../ui/icons/Mark';
import { documentTitle } from '../ui/layout/document-title';

/** The public site the logo of public pages links to; set at build time. */
export const PUBLIC_SITE = import.meta.env.MORVANTILE_PUBLIC_SITE || '/';

export function LegalFrame(props: { title: string; updated: string; children: JSX.Element }) {
  onMount(() => (document.title = documentTitle(props.title, null, location.pathname)));
  return (
    <main id="main" tabindex="-1" class="public-frame">
      <nav aria-label="Legal">
        <a href={PUBLIC_SITE} class="not-found-brand" aria-label="Morvantile"><Mark size={32} /></a>
        <a href="/terms">Terms</a>
        <a href="/privacy">Privacy</a>
      </nav>
      <h1 class="display">{props.title}</h1>
      <p class="muted">Last updated {props.updated}</p>
      <div class="prose">{props.children}</div>
    </main>
  );
}
