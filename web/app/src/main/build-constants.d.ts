/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** The API origin used inside the desktop program, without a trailing slash. */
  readonly MORVANTILE_WEB_ORIGIN: string;
}
