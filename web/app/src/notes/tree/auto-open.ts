import { createSignal } from 'solid-js';

/**
 * Which folders of the tree are open, in memory only. A folder whose listing
 * arrived through an expansion opens by itself when its row is shown, unless
 * the user opened or closed it before or collapsed every folder.
 */
export function createOpenFolders() {
  const [open, setOpen] = createSignal<ReadonlySet<string>>(new Set());
  const touched = new Set<string>();
  let collapsedAll = false;

  const change = (id: string, opened: boolean) =>
    setOpen((current) => {
      if (current.has(id) === opened) return current;
      const next = new Set(current);
      if (opened) next.add(id);
      else next.delete(id);
      return next;
    });

  return {
    isOpen: (id: string) => open().has(id),
    anyOpen: () => open().size > 0,
    /** The user's own opening or closing. */
    toggle(id: string, opened = !open().has(id)) {
      touched.add(id);
      change(id, opened);
    },
    /** Opening by the program (a new note inside, a restored folder); the user's choice still wins later. */
    reveal(id: string) {
      change(id, true);
    },
    /** A folder row came into view; `arrived` tells whether an expansion brought its listing. */
    rowShown(id: string, arrived: boolean) {
      if (shouldAutoOpen({ touched: touched.has(id), collapsedAll, arrived })) change(id, true);
    },
    collapseAll() {
      collapsedAll = true;
      setOpen(new Set<string>());
    },
  };
}

export function shouldAutoOpen(state: { touched: boolean; collapsedAll: boolean; arrived: boolean }): boolean {
  return state.arrived && !state.touched && !state.collapsedAll;
}
