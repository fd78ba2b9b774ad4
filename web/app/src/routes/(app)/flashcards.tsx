import type { JSX } from 'solid-js';
import '../../flashcards/flashcards.css';

export default function FlashcardsLayout(props: { children?: JSX.Element }) {
  return <div class="flashcards-column">{props.children}</div>;
}
