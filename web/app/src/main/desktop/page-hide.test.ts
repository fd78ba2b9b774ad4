import { afterEach, describe, expect, it } from 'vitest';
import { dispatchLastPageHide, dispatchPageHide } from './page-hide';

describe('page hide on the page', () => {
  const heard: string[] = [];
  const listener = (event: Event) => heard.push(event.type);
  afterEach(() => {
    window.removeEventListener('pagehide', listener);
    heard.length = 0;
  });

  it('runs the listeners each time the page is asked to save, and only once when the program quits', () => {
    window.addEventListener('pagehide', listener);
    dispatchPageHide();
    dispatchPageHide();
    expect(heard).toEqual(['pagehide', 'pagehide']);
    heard.length = 0;
    dispatchLastPageHide();
    // The webview's own pagehide while the window closes.
    window.dispatchEvent(new Event('pagehide'));
    expect(heard).toEqual(['pagehide']);
  });
});
