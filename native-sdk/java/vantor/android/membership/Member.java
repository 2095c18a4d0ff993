package vantor.android.membership;

import vantor.android.service.MemberLookup;

/** One member, by id; its profile, friends, communities and apps are the member service's. */
public final class Member {
    private final String memberId;

    public Member(String memberId) {
        this.memberId = memberId;
    }

    public String getMemberId() { return memberId; }
    public MemberProfile getProfile() { return MemberLookup.get().profileOf(memberId); }
    public SetCurrentMemberCommand asCurrent() { return new SetCurrentMemberCommand(this); }
    public boolean isCurrent() { return MemberLookup.get().isCurrent(memberId); }
    public FindFriendsCommand findFriends() { return new FindFriendsCommand(this); }
    public FindMemberCommunitiesCommand findCommunities() { return new FindMemberCommunitiesCommand(this); }
    public FindInstalledAppsCommand findInstalledApps() { return new FindInstalledAppsCommand(this); }

    @Override
    public boolean equals(Object o) {
        return o instanceof Member && ((Member) o).memberId.equals(memberId);
    }

    @Override
    public int hashCode() { return memberId.hashCode(); }

    @Override
    public String toString() { return "Member{" + memberId + "}"; }
}
