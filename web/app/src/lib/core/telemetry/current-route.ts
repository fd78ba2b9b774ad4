/** The route pattern of the page being shown (never a path with ids), or null before the first. */
let route: string | null = null;

export function currentRoute(): string | null {
  return route;
}

export function setCurrentRoute(pattern: string | null): void {
  route = pattern;
}
