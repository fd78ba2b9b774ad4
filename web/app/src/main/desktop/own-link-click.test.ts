import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ownLinkRoute, routeOwnLinkClick } from './own-link-click';

const SHELL_PAGE = 'morvantile-app://localhost/notes/abc?x=1';

type Click = { attrs?: Record<string, string>; init?: MouseEventInit; page?: string; cancelFirst?: boolean; inShadow?: boolean };

/** Clicks a link (on a child element, so the link is found on the path) and answers the route decision. */
function click({ attrs = { href: '/notes' }, init = {}, page = SHELL_PAGE, cancelFirst = false, inShadow = false }: Click) {
  const link = document.createElement('a');
  for (const [name, value] of Object.entries(attrs)) link.setAttribute(name, value);
  const label = document.createElement('span');
  label.textContent = 'link';
  link.append(label);
  const host = document.createElement('div');
  if (inShadow) host.attachShadow({ mode: 'open' }).append(link);
  else host.append(link);
  document.body.append(host);
  if (cancelFirst) link.addEventListener('click', (event) => event.preventDefault());
  let decision: ReturnType<typeof ownLinkRoute> | undefined;
  const listener = (event: Event) => (decision = ownLinkRoute(event as MouseEvent, page));
  document.addEventListener('click', listener);
  label.dispatchEvent(new MouseEvent('click', { bubbles: true, composed: true, cancelable: true, button: 0, ...init }));
  document.removeEventListener('click', listener);
  host.remove();
  return decision;
}

// The webview must not follow the test's links.
const stopNavigation = (event: Event) => event.preventDefault();
beforeEach(() => window.addEventListener('click', stopNavigation));
afterEach(() => window.removeEventListener('click', stopNavigation));

describe('own links inside the desktop program', () => {
  it.each<[string, Click]>([
    ['the page is on an http origin', { page: 'http://127.0.0.1:8787/notes' }],
    ['the page is on an https origin', { page: 'https://example.org/notes' }],
    ['the link has neither href nor state', { attrs: { title: 'no address' } }],
    ['the click was already cancelled', { cancelFirst: true }],
    ['the middle button', { init: { button: 1 } }],
    ['Meta held', { init: { metaKey: true } }],
    ['Alt held', { init: { altKey: true } }],
    ['Ctrl held', { init: { ctrlKey: true } }],
    ['Shift held', { init: { shiftKey: true } }],
    ['a target', { attrs: { href: '/notes', target: '_self' } }],
    ['a download attribute', { attrs: { href: '/files/x.pdf', download: '' } }],
    ['rel containing external', { attrs: { href: '/notes', rel: 'noopener external' } }],
    ['an href that does not parse', { attrs: { href: 'http://[::1' } }],
    ['another host', { attrs: { href: 'morvantile-app://elsewhere/notes' } }],
    ['another scheme', { attrs: { href: 'https://example.org/' } }],
  ])('leaves the click alone when %s', (_, setup) => {
    expect(click(setup)).toBeNull();
  });

  it('leaves a click outside any link alone', () => {
    let decision: unknown = 'unset';
    const listener = (event: Event) => (decision = ownLinkRoute(event as MouseEvent, SHELL_PAGE));
    document.addEventListener('click', listener);
    document.body.dispatchEvent(new MouseEvent('click', { bubbles: true, button: 0 }));
    document.removeEventListener('click', listener);
    expect(decision).toBeNull();
  });

  it.each<[string, Click, object]>([
    ['a relative path with query and fragment', { attrs: { href: '/notes/x?tab=2#h' } }, { to: '/notes/x?tab=2#h', replace: false, scroll: true, stateText: null }],
    ['a path relative to the page', { attrs: { href: 'def' } }, { to: '/notes/def', replace: false, scroll: true, stateText: null }],
    ['an absolute own address', { attrs: { href: 'morvantile-app://localhost/schedule' } }, { to: '/schedule', replace: false, scroll: true, stateText: null }],
    ['replace and noscroll', { attrs: { href: '/goals', replace: '', noscroll: '' } }, { to: '/goals', replace: true, scroll: false, stateText: null }],
    ['a state without an href (the page itself)', { attrs: { state: '{"a":1}' } }, { to: '/notes/abc?x=1', replace: false, scroll: true, stateText: '{"a":1}' }],
    ['an empty target', { attrs: { href: '/notes', target: '' } }, { to: '/notes', replace: false, scroll: true, stateText: null }],
    ['a link inside a shadow tree', { attrs: { href: '/timers' }, inShadow: true }, { to: '/timers', replace: false, scroll: true, stateText: null }],
  ])('routes %s inside the page', (_, setup, route) => {
    expect(click(setup)).toEqual(route);
  });
});

describe('routing an own-link click', () => {
  function clickWith(attrs: Record<string, string>, navigate: Parameters<typeof routeOwnLinkClick>[2]) {
    const link = document.createElement('a');
    for (const [name, value] of Object.entries(attrs)) link.setAttribute(name, value);
    document.body.append(link);
    let failure: unknown = null;
    let cancelled = false;
    const listener = (event: Event) => {
      try {
        routeOwnLinkClick(event as MouseEvent, SHELL_PAGE, navigate);
      } catch (error) {
        failure = error;
      }
      cancelled = event.defaultPrevented;
    };
    document.addEventListener('click', listener);
    const event = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0 });
    link.dispatchEvent(event);
    document.removeEventListener('click', listener);
    link.remove();
    return { cancelled, failure };
  }

  it('cancels the click and navigates with the parsed state', () => {
    const navigate = vi.fn();
    const { cancelled } = clickWith({ href: '/notes', state: '{"from":"graph"}', replace: '' }, navigate);
    expect(cancelled).toBe(true);
    expect(navigate).toHaveBeenCalledWith('/notes', { replace: true, scroll: true, state: { from: 'graph' } });
  });

  it('fails on an unparsable state without navigating, and the webview does not follow the link either', () => {
    const navigate = vi.fn();
    const { cancelled, failure } = clickWith({ href: '/notes', state: '{not json' }, navigate);
    expect(failure).toBeInstanceOf(SyntaxError);
    expect(cancelled).toBe(true);
    expect(navigate).not.toHaveBeenCalled();
  });

  it('does not touch a click it leaves alone', () => {
    const navigate = vi.fn();
    const { cancelled } = clickWith({ href: 'https://example.org/' }, navigate);
    expect([cancelled, navigate.mock.calls.length]).toEqual([false, 0]);
  });
});
