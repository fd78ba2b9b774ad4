// A forwarding HTTP proxy on a loopback port in front of a real server, for a
// network that stalls: requests that `stalls` picks are held without an answer
// and never reach the server; every other request passes through unchanged.
import http from 'node:http';

export async function startStallingProxy(port, target) {
  const upstream = new URL(target);
  const held = [];
  const proxy = {
    stalls: () => false,
    held,
    close: () => new Promise((resolve) => {
      for (const { request } of held) request.socket.destroy();
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
  const server = http.createServer((request, response) => {
    if (proxy.stalls(request)) {
      held.push({ method: request.method, url: request.url, request });
      return;
    }
    const forwarded = http.request(
      { host: upstream.hostname, port: upstream.port, method: request.method, path: request.url, headers: request.headers },
      (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
      },
    );
    forwarded.on('error', () => response.destroy());
    request.pipe(forwarded);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return proxy;
}
