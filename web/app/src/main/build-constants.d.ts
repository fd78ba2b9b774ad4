/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** The API origin used inside the desktop program, without a trailing slash. */
  readonly MORVANTILE_WEB_ORIGIN: string;
  /** The public site that the logo of public pages links to (empty: this origin). */
  readonly MORVANTILE_PUBLIC_SITE: string;
}
