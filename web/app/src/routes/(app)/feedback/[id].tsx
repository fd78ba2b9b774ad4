import { feedbackThread } from '../../../feedback/feedback-requests';
import { FeedbackThreadPage } from '../../../feedback/FeedbackThreadPage';
import { useRouteParams } from '../../../main/routing/RouteView';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.id) void feedbackThread(params.id).catch(() => undefined);
};

export default function FeedbackThreadRoute() {
  const params = useRouteParams();
  return <FeedbackThreadPage id={params().id!} />;
}
