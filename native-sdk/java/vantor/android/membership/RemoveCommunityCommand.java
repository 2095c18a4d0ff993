package vantor.android.membership;

import vantor.bridge.membership.RemoveCommunityCallbackProxy.UnityProxy;

/** Removes a community; only its manager may. */
public final class RemoveCommunityCommand extends MembershipCommand<RemoveCommunityCommand, UnityProxy> {
    private final Community community;

    public RemoveCommunityCommand(Community community) {
        super(UnityProxy.class);
        this.community = community;
    }

    public Community getCommunity() { return community; }

    @Override
    public void execute() {
        run(o -> {
            service().removeCommunity(community);
            return (p, t, i, c, e) -> p.onRemoveCommunity(t, i, c, e);
        }, (p, t, i, c, e) -> p.onRemoveCommunity(t, i, c, e));
    }
}
