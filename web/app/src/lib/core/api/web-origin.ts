/// <reference types="vite/client" />

declare global {
  interface ImportMetaEnv {
    /** The API origin of the desktop shell, defined by the build. */
    readonly MORVANTILE_WEB_ORIGIN?: string;
  }
}

/** The configured API origin, without a trailing slash. */
export const webOrigin: string = (import.meta.env.MORVANTILE_WEB_ORIGIN || "http://127.0.0.1:8787").replace(
  /\/+$/,
  "",
);
