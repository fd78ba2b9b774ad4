import { defineConfig } from "vitest/config";
import solid from "vite-plugin-solid";

// Unit tests of the web application: logic and Solid primitives in happy-dom.
export default defineConfig({
  plugins: [solid()],
  define: {
    "import.meta.env.MORVANTILE_WEB_ORIGIN": JSON.stringify("http://127.0.0.1:8787"),
  },
  resolve: {
    conditions: ["browser", "development"],
  },
  test: {
    environment: "happy-dom",
    include: ["src/**/*.test.{ts,tsx}", "scripts/**/*.test.{ts,mjs}"],
    restoreMocks: true,
    unstubGlobals: true,
  },
});
