/**
 * Clicks on the page's own links inside the desktop program. The page is not
 * on an http(s) origin there, so a plain link would make the webview load the
 * entry page again; own links are routed inside the page instead. Everything
 * else is left to the router, the shell's page link hook or the shell's
 * navigation handler.
 */
export type OwnLinkRoute = {
  /** Path, query and fragment. */
  to: string;
  replace: boolean;
  scroll: boolean;
  /** The link's `state` attribute, not yet parsed. */
  stateText: string | null;
};

type Navigate = (to: string, options: { replace: boolean; scroll: boolean; state?: unknown }) => void;

function nearestLink(event: Event): Element | null {
  for (const node of event.composedPath()) {
    if (node instanceof Element && node.localName === 'a') return node;
  }
  return null;
}

/** Where the click should route inside the page, or null when it is to be left alone. */
export function ownLinkRoute(event: MouseEvent, pageAddress: string): OwnLinkRoute | null {
  const link = nearestLink(event);
  if (!link) return null;
  const page = new URL(pageAddress);
  if (page.protocol === 'http:' || page.protocol === 'https:') return null;
  if (!link.hasAttribute('href') && !link.hasAttribute('state')) return null;
  if (event.defaultPrevented || event.button !== 0) return null;
  if (event.metaKey || event.altKey || event.ctrlKey || event.shiftKey) return null;
  if ((link.getAttribute('target') ?? '') !== '') return null;
  if (link.hasAttribute('download')) return null;
  if ((link.getAttribute('rel') ?? '').split(/\s+/).includes('external')) return null;
  let url: URL;
  try {
    url = new URL(link.getAttribute('href') ?? '', page);
  } catch {
    return null;
  }
  if (url.protocol !== page.protocol || url.host !== page.host) return null;
  return {
    to: `${url.pathname}${url.search}${url.hash}`,
    replace: link.hasAttribute('replace'),
    scroll: !link.hasAttribute('noscroll'),
    stateText: link.getAttribute('state'),
  };
}

/**
 * The document click listener's work: cancel an own-link click and route it.
 * An unparsable `state` throws after the click is cancelled, so the failure
 * reaches the page's error handling and no navigation happens.
 */
export function routeOwnLinkClick(event: MouseEvent, pageAddress: string, navigate: Navigate): void {
  const route = ownLinkRoute(event, pageAddress);
  if (!route) return;
  event.preventDefault();
  const options = { replace: route.replace, scroll: route.scroll };
  if (route.stateText === null) navigate(route.to, options);
  else navigate(route.to, { ...options, state: JSON.parse(route.stateText) as unknown });
}
