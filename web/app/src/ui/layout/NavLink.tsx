import { useLocation } from '@solidjs/router';
import type { JSX } from 'solid-js';

/** Whether a link target is the current path (exact) or one of its ancestors (active). */
export function linkState(target: string, currentPath: string): { active: boolean; exact: boolean } {
  const clean = (path: string) => (path.length > 1 ? path.replace(/\/+$/, '') : path).toLowerCase();
  const to = clean(target);
  const at = clean(currentPath);
  const exact = to === at;
  return { exact, active: exact || (to !== '/' && at.startsWith(`${to}/`)) };
}

type NavLinkProps = {
  href: string;
  class?: string;
  title?: string;
  'aria-label'?: string;
  draggable?: boolean;
  children?: JSX.Element;
};

/**
 * A link that marks itself with `data-active` and `aria-current` while its
 * target is open. Its few attributes are named, not spread: the sidebar draws
 * a couple of dozen of these on the first render.
 */
export function NavLink(props: NavLinkProps) {
  const location = useLocation();
  const state = () => linkState(props.href, location.pathname);
  return (
    <a
      href={props.href}
      class={props.class}
      title={props.title}
      aria-label={props['aria-label']}
      draggable={props.draggable}
      data-active={state().active ? '' : undefined}
      aria-current={state().exact ? 'page' : state().active ? 'true' : undefined}
    >
      {props.children}
    </a>
  );
}
