declare module 'virtual:morvantile-build-manifest' {
  const manifest: import('./build-manifest').BuildManifest;
  export default manifest;
}
