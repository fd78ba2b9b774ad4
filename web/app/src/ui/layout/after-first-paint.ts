import { createSignal, onCleanup, onMount } from 'solid-js';

/**
 * Turns true once the browser has painted the frame in which the calling
 * component first appeared: for work that may wait until the page shows.
 */
export function createAfterFirstPaint(): () => boolean {
  const [painted, setPainted] = createSignal(false);
  onMount(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    // A frame callback runs just before the paint; a task queued from it runs after.
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setPainted(true));
    });
    onCleanup(() => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    });
  });
  return painted;
}
