// Calls the shell from inside the page the way the web application does:
// through the webview framework's page interface, from an async script run by
// WebDriver. Failures come back as values so tests can compare them.

// In-page: call a command and report { ok, value } or { ok: false, error }.
const callScript = `
  const [name, args, done] = arguments;
  const bridge = window.__MORVANTILE_SHELL__;
  if (!bridge) { done({ ok: false, error: 'no bridge marker on the page' }); return; }
  Promise.resolve()
    .then(() => bridge.invoke(name, args ?? {}))
    .then((value) => done({ ok: true, value: value === undefined ? null : value }),
          (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error) }));
`;

export function callCommand(driver, name, args) {
  return driver.executeAsyncScript(callScript, name, args ?? null);
}

// In-page: subscribe to an event and keep every payload in window.receivedEvents[name].
const listenScript = `
  const [name, done] = arguments;
  const bridge = window.__MORVANTILE_SHELL__;
  window.receivedEvents ??= {};
  window.receivedEvents[name] ??= [];
  Promise.resolve()
    .then(() => bridge.listen(name, (envelope) => window.receivedEvents[name].push(envelope.payload)))
    .then(() => done(true), (error) => done(String(error)));
`;

export async function listenTo(driver, name) {
  const result = await driver.executeAsyncScript(listenScript, name);
  if (result !== true) throw new Error(`could not listen to ${name}: ${result}`);
}

export function receivedEvents(driver, name) {
  return driver.executeScript('return (window.receivedEvents ?? {})[arguments[0]] ?? []', name);
}
