import { Mark } from '../icons/Mark';

/** The "Page not found" column, full page or inside the app layout. */
export function NotFoundBody() {
  return (
    <div class="centred-column">
      <a href="/" class="not-found-brand"><Mark size={40} /> <span>(Not so) Morvantile</span></a>
      <h1 class="display">Page not found</h1>
      <p class="muted">That page does not exist. Check the address.</p>
      <a href="/" class="btn btn-primary btn-md">Back home</a>
    </div>
  );
}
