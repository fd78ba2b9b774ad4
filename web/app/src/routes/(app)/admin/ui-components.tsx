import { UiGallery } from '../../../ui/gallery/UiGallery';

export default function UiComponentsPage() {
  return <UiGallery />;
}
