/**
 * The pointer release that ends a drag also fires a click on whatever lies
 * under it, often a link. This guard swallows that one click inside a list.
 */
export function createDragClickGuard() {
  let justDragged = false;
  return {
    /** Call when a drag ends. */
    dragEnded(): void {
      justDragged = true;
      setTimeout(() => (justDragged = false), 0);
    },
    /** Attach to the list element. */
    attach(list: HTMLElement): void {
      list.addEventListener('click', (event) => {
        if (justDragged) event.preventDefault();
      }, { capture: true });
    },
  };
}
