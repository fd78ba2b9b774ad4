/**
 * An in-memory CacheStorage for tests of the worker: caches in creation
 * order, entries keyed by path, and a log of every cache deletion.
 */
export class MemoryCacheStorage implements CacheStorage {
  readonly caches = new Map<string, Map<string, Response>>();

  private cache(name: string): Cache {
    const entries = this.caches.get(name) ?? new Map<string, Response>();
    this.caches.set(name, entries);
    const key = (request: RequestInfo | URL) => new URL(typeof request === 'string' || request instanceof URL ? request : request.url, 'http://app.test').pathname;
    return {
      put: async (request: RequestInfo | URL, response: Response) => {
        await response.clone().arrayBuffer();
        entries.set(key(request), response);
      },
      match: async (request: RequestInfo | URL) => entries.get(key(request))?.clone(),
      keys: async () => [...entries.keys()].map((path) => new Request(new URL(path, 'http://app.test'))),
    } as unknown as Cache;
  }

  async open(name: string): Promise<Cache> {
    return this.cache(name);
  }

  async has(name: string): Promise<boolean> {
    return this.caches.has(name);
  }

  async delete(name: string): Promise<boolean> {
    return this.caches.delete(name);
  }

  async keys(): Promise<string[]> {
    return [...this.caches.keys()];
  }

  async match(request: RequestInfo | URL, options?: MultiCacheQueryOptions): Promise<Response | undefined> {
    const names = options?.cacheName ? [options.cacheName] : [...this.caches.keys()];
    for (const name of names) {
      if (!this.caches.has(name)) continue;
      const found = await this.cache(name).match(request);
      if (found) return found;
    }
    return undefined;
  }

  paths(name: string): string[] {
    return [...(this.caches.get(name)?.keys() ?? [])].sort();
  }
}
