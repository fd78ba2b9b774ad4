/** The configured API origin of the desktop shell, without a trailing slash. */
export const webOrigin: string = (import.meta.env.MORVANTILE_WEB_ORIGIN || "http://127.0.0.1:8787").replace(
  /\/+$/,
  "",
);
