package vantor.android.membership;

import vantor.bridge.membership.ChangeCommunityManagerCallbackProxy.UnityProxy;

/** Hands a community's management to one of its members; only its manager may. */
public final class ChangeCommunityManagerCommand extends MembershipCommand<ChangeCommunityManagerCommand, UnityProxy> {
    private final Community community;
    private final Member manager;

    public ChangeCommunityManagerCommand(Community community, Member manager) {
        super(UnityProxy.class);
        this.community = community;
        this.manager = manager;
    }

    public Community getCommunity() { return community; }
    public Member getManager() { return manager; }

    @Override
    void checkArguments() {
        require(manager != null, "ChangeCommunityManagerCommand needs a member");
    }

    @Override
    public void execute() {
        run(o -> {
            String c0 = json(service().changeManager(community, manager));
            return (p, t, i, c, e) -> p.onChangeCommunityManager(t, i, c0, c, e);
        }, (p, t, i, c, e) -> p.onChangeCommunityManager(t, i, NONE, c, e));
    }
}
