package vantor.android.membership;

import vantor.bridge.membership.FindFriendsCallbackProxy.UnityProxy;

/** A member's friends. */
public final class FindFriendsCommand extends MembershipCommand<FindFriendsCommand, UnityProxy> {
    private final Member member;

    public FindFriendsCommand(Member member) {
        super(UnityProxy.class);
        this.member = member;
    }

    public Member getMember() { return member; }

    @Override
    public void execute() {
        run(o -> {
            String friends = json(service().friends(member));
            return (p, t, i, c, e) -> p.onFindFriends(t, i, friends, NONE, c, e);
        }, (p, t, i, c, e) -> p.onFindFriends(t, i, EMPTY, NONE, c, e));
    }
}
