import { Route, Router } from '@solidjs/router';
import { ErrorBoundary, lazy, Show, type JSX } from 'solid-js';
import { setToastAnnouncer } from '../lib/core/toasts/toast-store';
import { announce, LiveAnnouncer } from '../ui/announce/announce';
import { ConfirmDialogHost } from '../ui/confirm/ConfirmDialogHost';
import { ThemeProvider } from '../ui/theme/ThemeProvider';
import { ToastHotkey, ToastRegion } from '../ui/toasts/ToastRegion';
import { IN_DESKTOP_SHELL } from './desktop-shell-flag';
import { NavigationProgress } from './NavigationProgress';
import { RootErrorScreen } from './RootErrorScreen';
import { RouteTracker } from './RouteTracker';
import { RouteView } from './routing/RouteView';

// Loaded only inside the desktop program, so a browser tab never fetches it.
const DesktopShell = lazy(() => import('./desktop/DesktopShell'));

function RouterRoot(props: { children?: JSX.Element }) {
  return (
    <>
      <RouteTracker />
      <NavigationProgress />
      <Show when={IN_DESKTOP_SHELL}><DesktopShell /></Show>
      <ErrorBoundary fallback={(error) => <RootErrorScreen error={error} />}>{props.children}</ErrorBoundary>
      <ToastRegion name="app-notice" place="top" />
      <ToastHotkey />
      <LiveAnnouncer />
      <ConfirmDialogHost />
    </>
  );
}

// Each toast's text is spoken once through the polite live region.
setToastAnnouncer((text) => announce(text));

/** The application tree: theme, router, and the pieces every page shares. */
export function App() {
  return (
    <ThemeProvider>
      <Router root={RouterRoot}>
        <Route path="*all" component={RouteView} />
      </Router>
    </ThemeProvider>
  );
}
