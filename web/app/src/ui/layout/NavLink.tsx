import { useLocation } from '@solidjs/router';
import { splitProps, type JSX } from 'solid-js';

/** Whether a link target is the current path (exact) or one of its ancestors (active). */
export function linkState(target: string, currentPath: string): { active: boolean; exact: boolean } {
  const clean = (path: string) => (path.length > 1 ? path.replace(/\/+$/, '') : path).toLowerCase();
  const to = clean(target);
  const at = clean(currentPath);
  const exact = to === at;
  return { exact, active: exact || (to !== '/' && at.startsWith(`${to}/`)) };
}

/** A link that marks itself with `data-active` and `aria-current` while its target is open. */
export function NavLink(props: JSX.AnchorHTMLAttributes<HTMLAnchorElement> & { href: string }) {
  const location = useLocation();
  const [own, rest] = splitProps(props, ['href', 'children']);
  const state = () => linkState(own.href, location.pathname);
  return (
    <a
      {...rest}
      href={own.href}
      data-active={state().active ? '' : undefined}
      aria-current={state().exact ? 'page' : state().active ? 'true' : undefined}
    >
      {own.children}
    </a>
  );
}
