import { onMount } from 'solid-js';
import { NotFoundBody } from '../ui/layout/NotFoundBody';

export default function NotFound() {
  onMount(() => (document.title = 'Page not found · Morvantile'));
  return <main id="main" tabindex="-1"><NotFoundBody /></main>;
}
