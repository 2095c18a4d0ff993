package vantor.android.membership;

import vantor.bridge.membership.FindMemberCommunitiesCallbackProxy.UnityProxy;

/** The communities a member belongs to. */
public final class FindMemberCommunitiesCommand extends MembershipCommand<FindMemberCommunitiesCommand, UnityProxy> {
    private final Member member;

    public FindMemberCommunitiesCommand(Member member) {
        super(UnityProxy.class);
        this.member = member;
    }

    public Member getMember() { return member; }

    @Override
    public void execute() {
        run(o -> {
            String found = json(service().communitiesOf(member));
            return (p, t, i, c, e) -> p.onFindMemberCommunities(t, i, found, NONE, c, e);
        }, (p, t, i, c, e) -> p.onFindMemberCommunities(t, i, EMPTY, NONE, c, e));
    }
}
