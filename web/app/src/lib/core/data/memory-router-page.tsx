import { createMemoryHistory, MemoryRouter, Route } from "@solidjs/router";
import { type JSX, Suspense } from "solid-js";
import { render } from "solid-js/web";

/**
 * Test support: renders `pages` (path → component) in a memory router inside
 * a Suspense boundary, the way the application shows pages that read the
 * query cache. Returns the history and a function that unmounts it all.
 */
export function renderInMemoryRouter(pages: Record<string, () => JSX.Element>, start = "/") {
  const history = createMemoryHistory();
  history.set({ value: start, replace: true });
  const root = document.createElement("div");
  document.body.append(root);
  const dispose = render(
    () => (
      <MemoryRouter history={history} root={(props) => <Suspense>{props.children}</Suspense>}>
        {Object.entries(pages).map(([path, page]) => (
          <Route path={path} component={page} />
        ))}
      </MemoryRouter>
    ),
    root,
  );
  return {
    history,
    root,
    unmount() {
      dispose();
      root.remove();
    },
  };
}
