import { useRouteParams } from '../../../../../main/routing/RouteView';
import { pollResults } from '../../../../../polls/poll-requests';
import { PollResultsPage } from '../../../../../polls/PollResultsPage';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.id) void pollResults(params.id).catch(() => undefined);
};

export default function PollResultsRoute() {
  const params = useRouteParams();
  return <PollResultsPage id={params().id!} />;
}
