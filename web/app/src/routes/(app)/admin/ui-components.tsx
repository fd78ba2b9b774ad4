import { UiGallery } from '../../../gallery/UiGallery';

export default function UiComponentsPage() {
  return <UiGallery />;
}
